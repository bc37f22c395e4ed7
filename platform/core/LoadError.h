// The error a scene or template file is refused with: file, JSON path, what was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& path, const std::string& what)
        : std::runtime_error(path + ": " + what), path_(path), what_(what) {}
    const std::string& jsonPath() const { return path_; }
    const std::string& expected() const { return what_; }

private:
    std::string path_;
    std::string what_;
};

}  // namespace platform
