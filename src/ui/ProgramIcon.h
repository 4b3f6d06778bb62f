#pragma once

#include <QIcon>

// The program's own icon (the installed scalable one, drawn at the usual sizes), for every
// window and dialog.
QIcon ProgramIcon();
