#pragma once
// Saved files live in memory in the page until the browser's storage takes a
// copy (IndexedDB, through Emscripten's file system). Everything that writes a
// save or the event log asks for that copy here; the page coalesces the asks
// and copies again when it is hidden. Elsewhere the files are on disk already.
namespace eng {
void PersistSavedFiles();
}
