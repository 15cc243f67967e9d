// The application object: version numbers, the opening of the main window and
// documents handed over by the desktop (file argument or file-open event).
#pragma once

#include <QObject>
#include <QString>

namespace vantrel {

class App : public QObject {
    Q_OBJECT
public:
    static constexpr int MajorVersion = 2;
    static constexpr int MinorVersion = 1;
    static constexpr int BugVersion = 0;
    static constexpr int NonReleaseVersion = 59;
    static constexpr int StageCode = 3; // final release

    // Made once at start-up; loads Qt's German translation and listens for
    // the desktop's file-open events.
    explicit App(QObject* parent = nullptr);
    ~App() override;

    // The application has started: shows the main window.
    void Event_Opening();
    // A document handed over by the desktop; an empty path or a file that
    // does not exist changes nothing. A truss with unsaved changes asks first
    // whether to save it (as "Öffnen" does); the document named on the
    // command line at start finds the empty truss and asks nothing.
    void Event_DocumentOpened(const QString& pfad);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

// Installs Qt's German translation (file dialogs, standard buttons, context
// menus of text views) in the running application; false when it is not
// installed on this system. Installed once; a later call changes nothing.
bool LadeQtUebersetzung();

// The application object, or nullptr before it is made.
App* HoleApp();

// "Vantrel - Version 2.1.59"
QString VersionsTitel();

} // namespace vantrel
