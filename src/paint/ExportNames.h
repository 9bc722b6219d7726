#pragma once

#include <QString>

// The names the file dialogs offer for what is written out of a school: in
// the school's folder, named by the school and by what is exported
// ("四二中学-初一(1)班.pdf").
namespace wug::exportnames {

// The school's name: the name of its folder, which holds the data folder
// when that is called "database" (the school keeps no name of its own).
QString SchoolName(const QString& dataFolder);
// The school's folder: the data folder, or the folder above it when the
// data folder is called "database".
QString SchoolFolder(const QString& dataFolder);
// "<school folder>/<school>-<what>.<extension>"; without "-<what>" when
// nothing is named.
QString Suggested(const QString& dataFolder, const QString& what, const QString& extension);

} // namespace wug::exportnames
