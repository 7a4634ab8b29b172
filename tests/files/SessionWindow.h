#pragma once
// A document, its session and the view that draws it, as a window holds
// them, with the journal's host a test chooses.

#include "DocumentSession.h"
#include "Editor.h"
#include "FakeView.h"
#include "Navigator.h"

#include <string>

template <class JournalHostType> struct SessionWindow {
  FakeView View;
  Document Doc;
  JournalHostType Host;
  DocumentSession Session{Doc, Host};
  Editor Ed{View, Doc};
  Navigator Nav{Ed};

  SessionWindow() {
    Ed.CharHeight = 13;
    Ed.CharWidth = 8;
    Ed.ApplyLayout();
  }
  std::string Bytes() const {
    std::string bytes(size_t(Ed.Doc().Bytes().Length()), '\0');
    Ed.Doc().Bytes().Read(0, Ed.Doc().Bytes().Length(), reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
  }
};
