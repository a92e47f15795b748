#include "app/App.h"
#include "app/AppProxy.h"
#include "app/HomeWindow.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/Whoops.h"
#include "gpslog/NMEAFileType.h"
#include "platform/PluginLoader.h"
#include "platform/widgets/WidgetPrompter.h"
#include "readers/DeviceFileTypes.h"
#include "window/SessionWindowOpener.h"

namespace {

// The file types exist before anything else of the program, in this order; the delimited-text type joins
// between g-tac and the recorded GPS file when its importer lands.
void initFileTypes() {
    GTPExportFileType::GTechProExport();
    GTPRRFileType::GTechProRRDatafile();
    EdelbrockQuikDataFileType::EdelbrockQuikDataExport();
    TraqmateFileType::TraqmateFile();
    gtacFileType::gtacDataMessage();
    NMEAFileType::NMEA_XMLDataFile();
}

} // namespace

int main(int argc, char* argv[]) {
    WidgetPrompter prompter;
    App app(argc, argv);

    QStringList documents;
    for (const QString& path : App::DocumentPaths(App::arguments())) {
        documents.append(FolderItem(path).AbsolutePath());
    }
    SingleInstance instance;
    if (instance.ForwardToRunning(documents)) {
        return 0;
    }
    Prompter::install(&prompter);

    Startup::Steps steps;
    steps.bindPluginMethods = [] {
        if (!PluginLoader::instance().isBound()) {
            qInfo("HTTP sockets go without the system proxy: %s",
                  qUtf8Printable(PluginLoader::instance().errorString()));
        }
    };
    steps.initFileTypes = initFileTypes;
    steps.createController = [](App& application) {
        AppProxy::Services services;
        services.windows.showSessionWindow = &SessionWindowOpener::Show;
        return std::make_unique<AppProxy>(application, application.SharedMenus(), application.SharedMenuBar(),
                                          std::move(services));
    };
    try {
        Startup::Run(app, steps);
    } catch (const std::exception& error) {
        // Nothing can go on without the application controller; show why and stop.
        Whoops(nullptr, [] {}).Show(error);
        return 1;
    }
    if (app.QuitRequested()) {
        return 0;
    }

    HomeWindow home(
        app.SharedMenuBar(), [&app](const FolderItem& item) { app.Event_OpenDocument(item); },
        [&app] { app.Quit(); });
    home.show();
    if (!instance.Listen()) {
        qWarning("Another Velmora cannot hand its documents to this one");
    }
    QObject::connect(&instance, &SingleInstance::pathsReceived, &app, [&app](const QStringList& paths) {
        for (const QString& path : paths) {
            app.Event_OpenDocument(FolderItem(path));
        }
    });
    app.DeliverLaunchEvents(documents);
    return App::exec();
}
