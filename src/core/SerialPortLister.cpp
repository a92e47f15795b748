/*
 * Lists port names through one swappable lister: by default one that asks QSerialPortInfo,
 * otherwise whatever install() last set.
 */
#include "core/SerialPortLister.h"

#include <QSerialPortInfo>

namespace {

class SystemSerialPortLister final : public SerialPortLister {
public:
    QStringList portNames() const override {
        QStringList names;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
            names.append(port.portName());
        }
        return names;
    }
};

const SystemSerialPortLister gSystemLister;
const SerialPortLister* gLister = &gSystemLister;

} // namespace

const SerialPortLister& SerialPortLister::instance() {
    return *gLister;
}

void SerialPortLister::install(const SerialPortLister* lister) {
    // A null argument restores the system lister, so instance() never dereferences null.
    gLister = lister ? lister : &gSystemLister;
}
