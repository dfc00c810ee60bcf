// The program's icon, painted: a mint fish on a deep teal rounded square (the same picture as
// data/ximo.svg, which the desktop uses).
#pragma once

#include <QIcon>

namespace ximo {

QIcon appIcon();

}  // namespace ximo
