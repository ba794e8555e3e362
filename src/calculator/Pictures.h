#pragma once

#include <QIcon>
#include <QString>

// The program's pictures, each read from its file beside the executable on first use and
// then shared by every caller for the rest of the run. A file that cannot be read is tried
// again at the next call; meanwhile the caller gets the built-in drawing of the picture, so
// no button is ever left blank. A twice-size file ("Name@2x.png") beside a picture keeps it
// sharp on high-resolution screens; it is read when such a screen first asks for the picture.
namespace pictures {
QIcon ImageSmall();
QIcon ImageSmaller();
QIcon Info();
QIcon Compute2();
QIcon Clear2();

// Where the picture files are looked for: the folder of the executable, never the
// current working directory.
QString pictureFolder();
} // namespace pictures
