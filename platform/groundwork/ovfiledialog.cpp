/*
 * Wraps Qt's static file choosers. Each call first looks for the shared responder: if one is set,
 * ask() passes it the request and no dialog opens. Otherwise withFilter() rewrites the filter so
 * that patterns match either letter case, runs the Qt chooser, and maps the section Qt reports
 * back to the caller's text. getExistingDirectory() has no filter and goes to Qt directly.
 * OvScriptedFileDialogs installs a responder that serves queued answers through a file-level
 * pointer, so the instance created last is the one in use.
 */
#include "ovfiledialog.h"

#include <QRegularExpression>

namespace {

OvFileDialogResponder s_responder;
// The helper whose queue the scripted responder reads; its destructor clears this and the
// responder together.
OvScriptedFileDialogs *s_script = nullptr;

QString caseInsensitivePattern(const QString &pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Digits, signs and letters without two cases are copied as they are: "*.mp4" gives
        // "*.[mM][pP]4".
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

// "Name(patterns)" -> name and patterns; a section without parentheses is all patterns.
QString rewriteSection(const QString &section)
{
    // The last group allows no parentheses, so only the final pair holds patterns: "Clips
    // (old)(*.avi)" gives the name "Clips (old)" and the pattern "*.avi".
    static const QRegularExpression withName(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = withName.match(section);
    const QString name = match.hasMatch() ? match.captured(1).trimmed() : QString();
    const QString patterns = match.hasMatch() ? match.captured(2) : section;

    QStringList rewritten;
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    for (const QString &pattern : patterns.split(separators, Qt::SkipEmptyParts))
        rewritten << caseInsensitivePattern(pattern);
    // An empty pattern list, as in "All()", becomes "All (*)" and so matches every file.
    if (rewritten.isEmpty())
        rewritten << QStringLiteral("*");
    const QString list = rewritten.join(' ');
    return name.isEmpty() ? list : name + " (" + list + ")";
}

// Maps a filter Qt reports as selected back to the caller's own section text. With the
// pattern details hidden, Qt reports the section's name alone.
QString originalSection(const QString &filter, const QString &selected)
{
    for (const QString &section : filter.split(";;")) {
        const QString rewritten = rewriteSection(section);
        // Rewriting the section again gives the text Qt was handed. For "Videos(*.avi)", both
        // "Videos (*.[aA][vV][iI])" and plain "Videos" lead back to it.
        if (rewritten == selected || rewritten.section(" (", 0, 0) == selected)
            return section;
    }
    return selected;
}

QStringList ask(const OvFileDialogRequest &request, QString *selectedFilter)
{
    QString chosenFilter;
    const QStringList paths = s_responder(request, &chosenFilter);
    // An empty section from the responder leaves the caller's value as it was.
    if (selectedFilter && !chosenFilter.isEmpty())
        *selectedFilter = chosenFilter;
    return paths;
}

// Runs a Qt chooser with the filter rewritten, and reports the chosen section in the
// caller's own text.
template <typename Result, typename Chooser>
Result withFilter(const QString &filter, QString *selectedFilter, Chooser choose)
{
    // The preselected section is rewritten like the whole filter, so that its text equals one of
    // the sections Qt is given.
    QString selected =
        selectedFilter ? OvFileDialog::caseInsensitiveFilter(*selectedFilter) : QString();
    const Result result = choose(OvFileDialog::caseInsensitiveFilter(filter), &selected);
    // A cancelled chooser returns an empty result, and the caller's selection then stays
    // untouched.
    if (selectedFilter && !result.isEmpty())
        *selectedFilter = originalSection(filter, selected);
    return result;
}

} // namespace

QString OvFileDialog::caseInsensitiveFilter(const QString &filter)
{
    // A blank filter stays empty instead of turning into "*", so the dialog gets no filter at all.
    if (filter.trimmed().isEmpty())
        return QString();
    QStringList sections;
    for (const QString &section : filter.split(";;", Qt::SkipEmptyParts))
        sections << rewriteSection(section);
    return sections.join(";;");
}

QString OvFileDialog::getOpenFileName(QWidget *parent,
                                      const QString &caption,
                                      const QString &dir,
                                      const QString &filter,
                                      QString *selectedFilter,
                                      QFileDialog::Options options)
{
    // value(0) turns the empty list of a cancelled dialog into an empty string.
    if (s_responder)
        return ask({"openFile", caption, dir, filter}, selectedFilter).value(0);
    return withFilter<QString>(
        filter, selectedFilter, [&](const QString &qtFilter, QString *qtSelected) {
            return QFileDialog::getOpenFileName(parent, caption, dir, qtFilter, qtSelected,
                                                options | QFileDialog::HideNameFilterDetails);
        });
}

QStringList OvFileDialog::getOpenFileNames(QWidget *parent,
                                           const QString &caption,
                                           const QString &dir,
                                           const QString &filter,
                                           QString *selectedFilter,
                                           QFileDialog::Options options)
{
    if (s_responder)
        return ask({"openFiles", caption, dir, filter}, selectedFilter);
    return withFilter<QStringList>(
        filter, selectedFilter, [&](const QString &qtFilter, QString *qtSelected) {
            return QFileDialog::getOpenFileNames(parent, caption, dir, qtFilter, qtSelected,
                                                 options | QFileDialog::HideNameFilterDetails);
        });
}

QString OvFileDialog::getSaveFileName(QWidget *parent,
                                      const QString &caption,
                                      const QString &dir,
                                      const QString &filter,
                                      QString *selectedFilter,
                                      QFileDialog::Options options)
{
    if (s_responder)
        return ask({"saveFile", caption, dir, filter}, selectedFilter).value(0);
    return withFilter<QString>(
        filter, selectedFilter, [&](const QString &qtFilter, QString *qtSelected) {
            return QFileDialog::getSaveFileName(parent, caption, dir, qtFilter, qtSelected,
                                                options | QFileDialog::HideNameFilterDetails);
        });
}

QString OvFileDialog::getExistingDirectory(QWidget *parent,
                                           const QString &caption,
                                           const QString &dir,
                                           QFileDialog::Options options)
{
    if (s_responder)
        return ask({"directory", caption, dir, QString()}, nullptr).value(0);
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

void OvFileDialog::setResponder(const OvFileDialogResponder &responder)
{
    s_responder = responder;
}

bool OvFileDialog::hasResponder()
{
    return bool(s_responder);
}

OvScriptedFileDialogs::OvScriptedFileDialogs()
{
    s_script = this;
    // The lambda captures nothing and reads s_script on each call, so it follows the current
    // helper.
    OvFileDialog::setResponder([](const OvFileDialogRequest &request, QString *selectedFilter) {
        // Recorded before the queue is looked at, so requests that end up cancelled count too.
        s_script->m_requests.append(request);
        if (s_script->m_answers.isEmpty())
            return QStringList();
        const Answer answer = s_script->m_answers.takeFirst();
        *selectedFilter = answer.filter;
        return answer.paths;
    });
}

OvScriptedFileDialogs::~OvScriptedFileDialogs()
{
    // A helper that a newer one has replaced must leave the newer one's responder in place.
    if (s_script == this) {
        OvFileDialog::setResponder({});
        s_script = nullptr;
    }
}

void OvScriptedFileDialogs::addAnswer(const QString &path, const QString &selectedFilter)
{
    // An empty path becomes an empty list, which means cancelled; a list holding one empty string
    // would not.
    addAnswer(path.isEmpty() ? QStringList() : QStringList{path}, selectedFilter);
}

void OvScriptedFileDialogs::addAnswer(const QStringList &paths, const QString &selectedFilter)
{
    m_answers.append({paths, selectedFilter});
}
