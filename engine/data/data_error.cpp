/*
 * Builds the message of a load error while it passes outwards: each setter fills its part only if
 * still empty, then recomposes the text that what() points into.
 */
#include "engine/data/data_error.h"

namespace eng {

DataError& DataError::InFile(const std::string& file) {
    if (file_.empty()) { file_ = file; Compose(); }
    return *this;
}

DataError& DataError::AtObject(const std::string& objectPath) {
    if (objectPath_.empty()) { objectPath_ = objectPath; Compose(); }
    return *this;
}

DataError& DataError::AtField(const std::string& field) {
    if (field_.empty()) { field_ = field; Compose(); }
    return *this;
}

DataError& DataError::Prefix(const std::string& text) {
    // Unlike the places, prefixes add up, the outermost first: "a: " and then "b: " gives "b: a:
    // detail".
    detail_ = text + detail_;
    Compose();
    return *this;
}

void DataError::Compose() {
    message_.clear();
    if (!file_.empty()) message_ += file_;
    if (!objectPath_.empty()) {
        if (!message_.empty()) message_ += ": ";
        message_ += "object \"" + objectPath_ + "\"";
    }
    if (!field_.empty()) {
        // The field follows an object after a comma and a bare file after a colon.
        message_ += message_.empty() ? "" : (objectPath_.empty() ? ": " : ", ");
        message_ += "field \"" + field_ + "\"";
    }
    if (!message_.empty()) message_ += ": ";
    message_ += detail_;
}

} // namespace eng
