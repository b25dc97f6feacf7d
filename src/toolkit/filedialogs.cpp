/*
 * Opens Qt's file and folder choosers over the active window unless a test has queued an answer,
 * which the next chooser of any kind returns once instead of opening. While ModalLoops reports
 * ending, no chooser opens and the result is empty, as a cancel would give. An open chooser is
 * wrapped in a ModalLoops::Running for as long as it is open.
 */
#include "toolkit/filedialogs.h"

#include "toolkit/modalloops.h"

#include <QApplication>
#include <QFileDialog>
#include <optional>

namespace FileDialogs
{
namespace
{

std::optional<QString>& nextAnswer()
{
    static std::optional<QString> answer;
    return answer;
}

QString& suggested()
{
    static QString name;
    return name;
}

std::optional<QString> takeAnswer()
{
    // Copied out and then cleared, so a queued answer serves exactly one chooser.
    auto answer = nextAnswer();
    nextAnswer().reset();
    return answer;
}

} // namespace

QString saveFileName(const QString& caption, const QString& suggestedName, const QString& filter)
{
    // Recorded before the queued answer is checked, so tests see the suggestion even when no
    // chooser opened.
    suggested() = suggestedName;
    if (auto answer = takeAnswer())
        return *answer;
    if (ModalLoops::ending())
        return {};
    const ModalLoops::Running running;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggestedName, filter);
}

QString openFileName(const QString& caption, const QString& startFolder, const QString& filter)
{
    if (auto answer = takeAnswer())
        return *answer;
    if (ModalLoops::ending())
        return {};
    const ModalLoops::Running running;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, startFolder, filter);
}

QString existingDirectory(const QString& caption, const QString& startFolder)
{
    if (auto answer = takeAnswer())
        return *answer;
    if (ModalLoops::ending())
        return {};
    const ModalLoops::Running running;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, startFolder);
}

void setNextAnswer(const QString& answer) { nextAnswer() = answer; }

QString lastSuggestedName() { return suggested(); }

} // namespace FileDialogs
