#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The user's configuration as a screenshot run sees it: a folder of its own stands for XDG_CONFIG_HOME,
// holding copies of what the program writes into and links to every other entry of the user's own. The
// run's changes go with the folder, so the user's preferences stay as they were, however the run ends;
// everything else (fonts, the toolkit's settings) reads as before.
class ScratchConfiguration
{
public:
    // owned: files or folders under the user's configuration folder that the program writes; the entry of
    // the configuration folder that holds each is copied.
    explicit ScratchConfiguration(const QStringList& owned);
    // Names the user's own folder again and removes the scratch one.
    ~ScratchConfiguration();
    ScratchConfiguration(const ScratchConfiguration&) = delete;
    ScratchConfiguration& operator=(const ScratchConfiguration&) = delete;

    // False when the folder could not be laid out: XDG_CONFIG_HOME still names the user's own, and the
    // error says why.
    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
    QString m_error;
    bool m_hadConfigHome = false;
    QByteArray m_configHome;
};
