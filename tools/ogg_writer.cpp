/*
 * Encodes interleaved float samples as Vorbis and writes them to disk in Ogg pages. Samples pass
 * through the analysis buffer, then become blocks, packets and finally pages, and each stage is
 * drained before more input goes in. An Encoder object holds the library state for the length of
 * one call and releases it on each return path. The `ok` flag stops the loops at the first failed
 * write, while the file is still closed at the end.
 */
#include "tools/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pip::gen {

namespace {

// libvorbis keeps its state in four C structs that must be cleared in the
// reverse order of their set-up, whichever step failed.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These record how far set-up got, so an early return does not clear structs that were never
    // initialised.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// The page points into memory owned by the Ogg stream, so it must be written before the next call
// on that stream.
bool WritePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f) == static_cast<size_t>(page.body_len);
}

} // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate, int channels,
                    float quality, uint32_t serial, std::string& error) {
    // The channel test comes first because the remainder would otherwise divide by zero. Seven
    // samples in two channels are refused; an empty vector passes.
    if (channels < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        error = "samples do not divide into " + std::to_string(channels) + " channels";
        return false;
    }
    Encoder e;
    // Runs before the file is opened, so refused settings leave an existing file at that path
    // untouched.
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0) {
        error = "the Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz at quality " + std::to_string(quality);
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "pipdash sfx_gen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    ogg_stream_init(&e.stream, static_cast<int>(serial));
    e.streamReady = true;

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = true;
    ogg_page page;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &headerComment);
    ogg_stream_packetin(&e.stream, &headerCode);
    // The headers end on a page of their own, as decoders expect.
    while (ok && ogg_stream_flush(&e.stream, &page) != 0) ok = WritePage(f, page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    bool ended = false;
    for (size_t at = 0; ok && !ended;) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass finds n == 0 and signals the end.
        const size_t n = std::min(kChunk, frames - at);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0); // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = std::clamp(samples[(at + i) * channels + c], -1.0f, 1.0f);
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
            at += n;
        }
        // A chunk need not match a codec block, so one pass may yield no block or several.
        while (ok && vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ok && ogg_stream_pageout(&e.stream, &page) != 0) {
                    ok = WritePage(f, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // The end may be signalled once only, so the loop stops here even if no end-of-stream page
        // came out.
        if (n == 0) ended = true;
    }
    while (ok && ogg_stream_flush(&e.stream, &page) != 0) ok = WritePage(f, page);
    if (!ok) error = std::strerror(errno);
    // Buffered data may reach the disk only now, so closing can fail too. An earlier error message
    // is kept.
    if (std::fclose(f) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace pip::gen
