#pragma once
// Qt's own texts (the memo's context menu, the message box's button) in the
// user's language, from the translations that Qt installs.

class QCoreApplication;
class QLocale;
class QTranslator;

// The translator installed in application, or nullptr where Qt has no
// translation for the locale's languages.
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale);
