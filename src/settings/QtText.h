// Converts the model's UTF-8 string views to Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace ximo {

inline QString qtText(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace ximo
