#pragma once
// The one error a scene or template load stops with. Inner layers know what is
// wrong (a value of the wrong kind), outer layers where (the field, the object,
// the file); each fills in only what is still unknown, so the message names the
// innermost place.
#include <stdexcept>
#include <string>

namespace eng {

class DataError : public std::exception {
public:
    explicit DataError(std::string detail) : detail_(std::move(detail)) { Compose(); }
    DataError(std::string file, std::string objectPath, std::string field, std::string detail)
        : file_(std::move(file)), objectPath_(std::move(objectPath)), field_(std::move(field)),
          detail_(std::move(detail)) {
        Compose();
    }

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }
    const std::string& detail() const { return detail_; }

    DataError& InFile(const std::string& file);
    DataError& AtObject(const std::string& objectPath);
    DataError& AtField(const std::string& field);
    // Puts text in front of the detail ("item 2: ...") for values inside lists.
    DataError& Prefix(const std::string& text);

    // "<file>: object \"<path>\", field \"<field>\": <detail>", leaving out the
    // parts that are not known.
    const char* what() const noexcept override { return message_.c_str(); }

private:
    void Compose();

    std::string file_, objectPath_, field_, detail_, message_;
};

} // namespace eng
