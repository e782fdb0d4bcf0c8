#pragma once
// The application's title from its executable's file name: the name after
// the last "/", cut before its first ".", the first character in upper case
// and the rest in lower case ("/usr/bin/pairstat" -> "Pairstat",
// "SAMPLE.EXE" -> "Sample", "my.stats" -> "My").

#include <QString>

QString ApplicationTitle(const QString& executablePath);
