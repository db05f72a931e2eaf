#pragma once
// The host's application services: the drawing commands work on, and the
// language the host runs in (a Windows language id: 1033 English, 1049
// Russian), which the host program sets from its --lang option.

class AcDbDatabase;

class AcDbHostApplicationServices {
 public:
  AcDbDatabase* workingDatabase() const;
  void setWorkingDatabase(AcDbDatabase* db);

  unsigned productLanguage() const;
  void setProductLanguage(unsigned languageId);
};

AcDbHostApplicationServices* acdbHostApplicationServices();
