#pragma once

#include <QString>

// The help window's text: seventeen lines joined by CR LF, without a line break at the end.
QString helpText();
