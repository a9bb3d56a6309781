/*
 * Asks the operator through Qt dialogs and returns the answers in the Prompter's own types. Every
 * question runs as a lambda in RunOnGuiThread, which builds the dialog, runs it with ExecInFront
 * and writes the answer into the caller's variables before the calling thread goes on. Texts are
 * UTF-8 on the program's side and are converted by Q and S.
 */
#include "gui/qt_prompter.h"

#include "gui/in_front.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QStyle>
#include <QThread>

#include <functional>

namespace varex {

// Runs fn directly on the GUI thread, because a blocking queued call from a thread to itself would
// deadlock. Without an application object there is no thread to hand over to, so fn runs in place
// as well.
void RunOnGuiThread(const std::function<void()>& fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    // The caller sleeps until fn has returned, so lambdas may capture its locals by reference. The
    // GUI thread must be handling events meanwhile: if it waited for the calling thread, neither
    // would go on.
    QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

void PrepareMessageBoxes() {
    // As QMessageBox takes them: its kind's standard icon at the style's message box size.
    QStyle* style = QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    for (QStyle::StandardPixmap icon :
         {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
          QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxCritical}) {
        // The pixmap itself is dropped; asking for it at the box's size is what gets the icon
        // looked up and loaded.
        style->standardIcon(icon).pixmap(size, size);
    }
    QFontMetrics(QApplication::font()).height();
}

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string S(const QString& q) {
    return q.toUtf8().toStdString();
}

} // namespace

int TitleBarWidth(const QWidget& window) {
    // Title bars set the title in the system's font, often bold; their buttons (menu, minimise,
    // maximise, close) are about as wide as the bar is high.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // An estimate, not a measurement: with a font 16 pixels high the buttons take 5 * (16 + 8) =
    // 120, and the margin below 2 * 16 = 32, so a title 200 wide asks for 352.
    const int buttons = 5 * (metrics.height() + 8);
    return metrics.horizontalAdvance(window.windowTitle()) + buttons + 2 * metrics.height();
}

QString QtPrompter::QtFilter(const std::string& filter) {
    // Descriptions and patterns alternate, so the parts are taken in pairs; a last part without a
    // partner is dropped. "Bilder|*.bmp;*.png" becomes "Bilder (*.bmp *.png)", since Qt separates
    // patterns by spaces and filters by ";;".
    QStringList parts = Q(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pat = parts[i + 1];
        pat.replace(';', ' ');
        // Qt reads the patterns from the parentheses. A description that has some goes through
        // unchanged and its pattern part is not used, so its parentheses must hold the patterns.
        if (desc.contains('(')) {
            out << desc;
        } else {
            out << desc + " (" + pat + ")";
        }
    }
    return out.join(";;");
}

namespace {

// The open or save dialog for options; an open dialog takes only an existing file.
bool RunFileDialog(QWidget* parent, const FileDialogOptions& options, QFileDialog::AcceptMode mode,
                   std::string& path) {
    // Stays false, and path untouched, unless the dialog is accepted with a file selected.
    bool ok = false;
    RunOnGuiThread([&] {
        QFileDialog dlg(QuestionOwner(parent), Q(options.title), Q(options.initialDir),
                        QtPrompter::QtFilter(options.filter));
        // The program's own dialog: one of the system's would not stay in front.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(mode);
        if (mode == QFileDialog::AcceptOpen) {
            dlg.setFileMode(QFileDialog::ExistingFile);
        }
        // Qt appends this to a chosen name that has no extension.
        dlg.setDefaultSuffix(Q(options.defaultExt));
        if (!options.fileName.empty()) {
            dlg.selectFile(Q(options.fileName));
        }
        if (ExecInFront(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            path = S(dlg.selectedFiles().front());
            ok = true;
        }
    });
    return ok;
}

} // namespace

void QtPrompter::ShowMessage(const std::string& text) {
    // QuestionOwner is called inside the lambda, so that the owner is looked up on the thread that
    // shows the box.
    RunOnGuiThread([&] {
        QMessageBox box(QMessageBox::Information, QApplication::applicationName(), Q(text),
                        QMessageBox::Ok, QuestionOwner(parent_));
        ExecInFront(box);
    });
}

MsgResult QtPrompter::MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons) {
    return MessageDlgDefault(text, kind, buttons, MsgResult::Ok);
}

MsgResult QtPrompter::MessageDlgDefault(const std::string& text, MsgKind kind, MsgButtons buttons,
                                        MsgResult defaultButton) {
    MsgResult result = MsgResult::Cancel;
    RunOnGuiThread([&] {
        QMessageBox::Icon icon = QMessageBox::Information;
        QString title = "Information";
        switch (kind) {
        case MsgKind::Information:
            break;
        case MsgKind::Warning:
            icon = QMessageBox::Warning;
            title = "Warnung";
            break;
        case MsgKind::Error:
            icon = QMessageBox::Critical;
            title = "Fehler";
            break;
        case MsgKind::Confirmation:
            icon = QMessageBox::Question;
            title = "Bestätigen";
            break;
        }
        QMessageBox::StandardButtons b = QMessageBox::Ok;
        switch (buttons) {
        case MsgButtons::Ok:
            b = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            b = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            b = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        }
        QMessageBox box(icon, title, Q(text), b, QuestionOwner(parent_));
        // button() gives null for a button the box was not built with, so only those present are
        // renamed. The "&" makes the next letter the shortcut.
        if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
            yes->setText("&Ja");
        }
        if (QAbstractButton* no = box.button(QMessageBox::No)) {
            no->setText("&Nein");
        }
        if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
            cancel->setText("Abbrechen");
        }
        // Enter presses the named button where the box has it; Ok leaves Qt's choice.
        const QMessageBox::StandardButton named = defaultButton == MsgResult::Yes ? QMessageBox::Yes
                                                  : defaultButton == MsgResult::No ? QMessageBox::No
                                                  : defaultButton == MsgResult::Cancel
                                                      ? QMessageBox::Cancel
                                                      : QMessageBox::NoButton;
        // A default the box does not offer is passed over: Yes on an OkCancel box leaves Qt's
        // choice.
        if (named != QMessageBox::NoButton && box.button(named) != nullptr) {
            box.setDefaultButton(named);
        }
        switch (ExecInFront(box)) {
        case QMessageBox::Ok:
            result = MsgResult::Ok;
            break;
        case QMessageBox::Yes:
            result = MsgResult::Yes;
            break;
        case QMessageBox::No:
            result = MsgResult::No;
            break;
        default:
            // Cancel arrives here, as does any other result. A YesNo box has no Cancel, and its
            // callers get only one of the two answers they asked for, so it reports No instead.
            result = buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
            break;
        }
    });
    return result;
}

bool QtPrompter::InputQuery(const std::string& caption, const std::string& prompt,
                            std::string& value) {
    bool ok = false;
    RunOnGuiThread([&] {
        QInputDialog box(QuestionOwner(parent_));
        box.setWindowTitle(Q(caption));
        box.setLabelText(Q(prompt));
        box.setTextEchoMode(QLineEdit::Normal);
        box.setTextValue(Q(value));
        // German as the message boxes' buttons, whether Qt's own texts are translated or not.
        box.setOkButtonText("OK");
        box.setCancelButtonText("Abbrechen");
        // Wide enough that the window system's title bar shows the whole title beside its
        // buttons (the box takes its size from its contents: the input field is made as wide).
        if (auto* field = box.findChild<QLineEdit*>()) {
            field->setMinimumWidth(TitleBarWidth(box));
        }
        ok = ExecInFront(box) == QDialog::Accepted;
        // After a cancel the caller's value keeps what it held.
        if (ok) {
            value = S(box.textValue());
        }
    });
    return ok;
}

bool QtPrompter::OpenFileName(const FileDialogOptions& options, std::string& path) {
    return RunFileDialog(parent_, options, QFileDialog::AcceptOpen, path);
}

// Unlike the open dialog, this one accepts a name that does not exist yet; for one that does, Qt's
// dialog asks before overwriting.
bool QtPrompter::SaveFileName(const FileDialogOptions& options, std::string& path) {
    return RunFileDialog(parent_, options, QFileDialog::AcceptSave, path);
}

} // namespace varex
