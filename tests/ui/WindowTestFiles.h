#pragma once
// What window tests share about files and bytes: a scratch file with given
// bytes, and the bytes a window's editor holds now.

#include "Editor.h"

#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <string>

// The file name in dir holding bytes; its path.
inline std::string MakeScratchFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
  const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The document's bytes, read without moving its gap.
inline std::string DocumentBytes(const Editor& ed) {
  std::string bytes(size_t(ed.Doc().Bytes().Length()), '\0');
  ed.Doc().Bytes().Read(0, ed.Doc().Bytes().Length(), reinterpret_cast<unsigned char*>(bytes.data()));
  return bytes;
}
