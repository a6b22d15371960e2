/*
 * Hands each sound to the function kept in one static object, or to the desktop while that is
 * empty.
 */
#include "gui/sound_player.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

#include "gui/qt_text.h"

namespace {

SoundPlayer& Player() {
    static SoundPlayer player;
    return player;
}

void PlayOnDesktop(const std::string& waveFile) {
    if (!waveFile.empty()) {
        // A program that is missing or does not start leads to the next. One that starts and then
        // fails does not, since startDetached does not wait for it.
        for (const char* name : {"paplay", "pw-play", "aplay"}) {
            const QString program = QStandardPaths::findExecutable(name);
            // The file goes as one argument, never through a shell.
            if (!program.isEmpty() &&
                QProcess::startDetached(program, {ToQt(waveFile)})) {
                return;
            }
        }
    }
    QApplication::beep();
}

}  // namespace

void PlaySound(const std::string& waveFile) {
    if (Player()) {
        Player()(waveFile);
    } else {
        PlayOnDesktop(waveFile);
    }
}

void SetSoundPlayer(SoundPlayer player) { Player() = std::move(player); }
