#pragma once
// The one form of every line the program writes on standard error.

#include <QString>

// "spherebox: " and the message as one sentence on one line: control and line-separating
// characters, which would break or garble the line, made visible as '?', and exactly one period
// at the end whether or not the message brought its own.
QString ErrorLine(const QString& message);

// Writes the message's error line, and a line break, on standard error.
void PrintErrorLine(const QString& message);

// Writes the message's error line and, under it, the line that points to the help, as a refused
// option of a command-line program does.
void PrintOptionRefusal(const QString& message);
