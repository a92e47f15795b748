#pragma once

#include <QStringList>

// The names of the system's serial ports, in the system's order. The program asks the installed lister,
// which is the system's own unless a test installed a fake.
class SerialPortLister {
public:
    virtual ~SerialPortLister() = default;
    virtual QStringList portNames() const = 0;

    static const SerialPortLister& instance();
    // Installs lister (not owned); nullptr puts the system's lister back.
    static void install(const SerialPortLister* lister);
};
