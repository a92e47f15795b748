#include "support/CoreApplication.h"

#include <QCoreApplication>

void ensureCoreApplication() {
    if (QCoreApplication::instance()) {
        return;
    }
    static int argc = 1;
    static char name[] = "velmora-test";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, like the program's own application object.
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}
