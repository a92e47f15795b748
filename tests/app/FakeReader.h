#pragma once

#include "app/ReaderRegistry.h"
#include "data/DataException.h"
#include "platform/FolderItem.h"
#include "support/FakeAccelData.h"

#include <QStringList>

// How a fake reader answers the reader search.
struct FakeReaderScript {
    bool claimsFiles = false;
    bool acceptsBytes = false; // the reader takes in-memory data at all
    bool claimsData = false;   // its in-memory test answers yes
    bool throwsOnTest = false;
    bool throwsOnRead = false;
    bool cancels = false; // sets the caller's cancelled flag, as a reader with a dialog does
};

// A reader whose answers a test scripts and which logs every question it is asked ("B test", "B read").
class FakeReader final : public FakeAccelData {
public:
    FakeReader(QString name, FakeReaderScript script, QStringList& log)
        : mName(std::move(name)), mScript(script), mLog(log) {}

    static ReaderRegistry::Factory factory(const QString& name, FakeReaderScript script, QStringList& log) {
        return [name, script, &log] { return std::make_unique<FakeReader>(name, script, log); };
    }

protected:
    bool TestFile(const FolderItem&, bool& cancelled) override {
        mLog.append(mName + " test");
        if (mScript.throwsOnTest) {
            throw IOException(QStringLiteral("The file cannot be read"));
        }
        cancelled = cancelled || mScript.cancels;
        return mScript.claimsFiles;
    }
    void LoadFile(const FolderItem& file) override {
        mLog.append(mName + " read");
        if (mScript.throwsOnRead) {
            throw DataException(file.Name() + QStringLiteral(" holds too little acceleration data"));
        }
        loadSamples(file.Name());
    }
    bool SupportsBinaryStream() const override { return mScript.acceptsBytes; }
    bool TestData(QDataStream&) override {
        mLog.append(mName + " test data");
        return mScript.claimsData;
    }
    void LoadData(const QString& name, QDataStream&) override {
        mLog.append(mName + " read data");
        loadSamples(name);
    }

private:
    void loadSamples(const QString& title) {
        Options options;
        options.title = title;
        Load(FromLongG({0.0, 0.1, 0.3, 0.2, 0.0}), options);
    }

    QString mName;
    FakeReaderScript mScript;
    QStringList& mLog;
};
