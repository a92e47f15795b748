#include "app/App.h"
#include "app/AppProxy.h"
#include "app/BundleResources.h"
#include "app/CommandLine.h"
#include "app/FileTypes.h"
#include "app/HomeWindow.h"
#include "app/MainMenuBar.h"
#include "app/Menus.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/Whoops.h"
#include "charts/SliderThumbs.h"
#include "diagnostics/widgets/Diagnostics.h"
#include "download/widgets/GTPRRDownload.h"
#include "gpsrecorder/widgets/NMEAStatus.h"
#include "help/widgets/HelpWindow.h"
#include "help/widgets/HelpWindowsInstaller.h"
#include "import/widgets/WidgetDelimitedImportPrompter.h"
#include "platform/PluginLoader.h"
#include "platform/QtBoundary.h"
#include "platform/widgets/WidgetPrompter.h"
#include "prefs/PrefsWindowOpener.h"
#include "update/widgets/Updates.h"
#include "window/SessionWindowOpener.h"
#include "window/WindowHelp.h"

int main(int argc, char* argv[]) {
    // Options are answered before anything else, even without a display or a running instance.
    const CommandLine commandLine = CommandLine::Parse(CommandLine::Arguments(argc, argv));
    if (commandLine.action != CommandLine::Action::Open) {
        return commandLine.PrintAnswer();
    }
    const QList<FolderItem>& documents = commandLine.documents;
    WidgetPrompter prompter;
    WidgetDelimitedImportPrompter importPrompter;
    int qtArgc = 1; // Qt takes none of the arguments: each one is a file
    App app(qtArgc, argv);
    // Listening comes first, so of two launches that overlap only one becomes the running instance.
    SingleInstance instance;
    switch (instance.Claim(documents)) {
    case SingleInstance::Role::Forwarded:
        return 0;
    case SingleInstance::Role::Failed:
        qCritical("Another Velmora is running but cannot be handed the documents");
        return 1;
    case SingleInstance::Role::NoAnswer:
        qCritical("The running Velmora does not answer: the documents were not opened");
        prompter.message(QStringLiteral("The running Velmora does not answer, so it could not open the "
                                        "documents of this launch. Try again once it responds."));
        return 1;
    case SingleInstance::Role::Running:
        break;
    }
    Prompter::install(&prompter);
    DelimitedImportPrompter::install(&importPrompter);
    SliderThumbs::SetProgramPictures([] { return BundleResources::Shared().SliderThumbPictures(); });

    Startup::Steps steps;
    steps.bindPluginMethods = [] {
        if (!PluginLoader::instance().isBound()) {
            qInfo("HTTP sockets go without the system proxy: %s",
                  qUtf8Printable(PluginLoader::instance().errorString()));
        }
    };
    steps.initFileTypes = FileTypes::CreateAll;
    steps.createController = [](App& application) {
        AppProxy::Services services;
        PrefsWindowOpener::Install(services.windows);
        HelpWindowsInstaller::Install(services.windows);
        WindowHelp::Install(&HelpWindow::DoFirstHelp, &HelpWindow::ShowAtFront);
        Diagnostics::Install(services.windows);
        Updates::Install(services.windows);
        services.windows.showSessionWindow = &SessionWindowOpener::Show;
        GTPRRDownload::Install(services.windows);
        services.windows.runGPSStatus = &NMEAStatus::Run;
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
    QObject::connect(&instance, &SingleInstance::pathsReceived, &app,
                     QtBoundary::Slot([&app](const QList<FolderItem>& paths) { app.Event_Relaunch(paths); }));
    app.DeliverLaunchEvents(documents);
    // Only the event loop can quit as the Quit command does. Until it runs, a termination signal ends the
    // program at once: the start has nothing of the user's to save, and a signal merely noted for the loop
    // would wait behind whatever the start is waiting for (a running instance's answer, say).
    app.QuitAtSessionEnd();
    return App::exec();
}
