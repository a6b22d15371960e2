/*
 * Runs two modal dialogs that share one layout struct, each with a model that lives as long as the
 * call. A radio button that turns on sets the model's mode, and ShowMode then enables the matching
 * side. OK copies the file name into the model and, in range mode, lets the model read both
 * fields; when it refuses them, a message is shown and the same dialog opens again. The result
 * text comes from the model, and Cancel gives nullopt.
 */
#include "gui/range_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "foundation/message_box.h"
#include "gui/file_chooser.h"
#include "gui/page_widget.h"
#include "gui/qt_outputs.h"
#include "netscan/address_range_dlg.h"
#include "netscan/port_range_dlg.h"

namespace {

// What both dialogs share: the two radio buttons, two fields with their labels, and the file
// name with its browse button.
struct CRangeDialog {
    // A member and not a pointer: the dialog goes with this struct and deletes its children, so
    // the raw pointers below must not be deleted.
    QDialog dialog;
    QRadioButton* useRange;
    QRadioButton* useFile;
    QLabel* fromLabel;
    QLabel* toLabel;
    QLineEdit* fileName;
    QToolButton* browse;
    QGridLayout* grid;

    // `from` and `to` arrive without a parent and become the dialog's children, which passes their
    // ownership to it. The characters behind `filter` must outlive the dialog, since the browse
    // callback keeps only a view of them.
    CRangeDialog(QWidget* parent, const char* caption, QWidget* from, QWidget* to,
                 const char* fromText, const char* toText, const char* fileTitle,
                 std::string_view filter)
        : dialog(parent) {
        dialog.setWindowTitle(caption);
        grid = new QGridLayout(&dialog);
        useRange = new QRadioButton("Use &Range", &dialog);
        useFile = new QRadioButton("Use &File:", &dialog);
        from->setParent(&dialog);
        to->setParent(&dialog);
        fromLabel = MakeLabel(fromText, from, &dialog);
        toLabel = MakeLabel(toText, to, &dialog);
        fileName = new QLineEdit(&dialog);
        fileName->setAccessibleName("File name");
        fileName->setMinimumWidth(260);
        browse = new QToolButton(&dialog);
        browse->setIcon(QIcon(":/tarnwick/browse.svg"));
        browse->setAccessibleName("Browse");
        browse->setToolTip("Browse");
        grid->addWidget(useRange, 0, 0, 1, 3);
        grid->addWidget(fromLabel, 1, 0);
        grid->addWidget(from, 1, 1, 1, 2);
        grid->addWidget(toLabel, 2, 0);
        grid->addWidget(to, 2, 1, 1, 2);
        grid->addWidget(useFile, 3, 0, 1, 3);
        grid->addWidget(fileName, 4, 0, 1, 2);
        grid->addWidget(browse, 4, 2);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                             &dialog);
        // Some themes name it "&OK", the key of "Fr&om"; Return presses it.
        buttons->button(QDialogButtonBox::Ok)->setText("OK");
        grid->addWidget(buttons, 5, 0, 1, 3);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        const QString title = fileTitle;
        // The title and the filter are captured by value because the constructor's parameters are
        // gone by the time the button is clicked. Capturing `this` ties the struct to its place:
        // it must not be copied or moved.
        QObject::connect(browse, &QToolButton::clicked, &dialog, [this, title, filter] {
            const QString path = ChooseFile(&dialog, {.title = title, .filter = filter, .kind = CFileFolders::kScanFiles});
            // An empty path leaves the name already in the field alone.
            if (!path.isEmpty()) fileName->setText(path);
        });
    }
    // Enables one side and disables the other. setChecked emits toggled when the state changes, so
    // the callers' handlers may call this again from within; that ends at once, because setting
    // the same state a second time emits nothing.
    void ShowMode(bool range, QWidget* from, QWidget* to) {
        useRange->setChecked(range);
        useFile->setChecked(!range);
        for (QWidget* widget : std::initializer_list<QWidget*>{from, to, fromLabel, toLabel})
            widget->setEnabled(range);
        fileName->setEnabled(!range);
        browse->setEnabled(!range);
    }
};

// The mask fixes the shape only: 999 can still be typed as an octet, so the text has to pass the
// model's ReadFields. The field has no parent until CRangeDialog adopts it.
QLineEdit* MakeAddressField(const char* name) {
    auto* field = new QLineEdit;
    field->setAccessibleName(name);
    // Blanks where no digit is typed yet, as the field shows an address of short octets.
    field->setInputMask("000.000.000.000; ");
    return field;
}

QString AddressText(const CIPAddress& address) {
    const QStringList octets = ToQt(address.Format()).split('.');
    QStringList padded;
    for (const QString& octet : octets) padded << octet.rightJustified(3, ' ');
    return padded.join('.');
}

}  // namespace

std::optional<std::string> RunAddressRangeDialog(QWidget* parent, const std::string& addressText) {
    CAddressRangeDlg model(addressText);
    QLineEdit* from = MakeAddressField("From Address");
    QLineEdit* to = MakeAddressField("To Address");
    CRangeDialog ui(parent, CAddressRangeDlg::kCaption, from, to, "Fr&om Address:",
                    "&To Address:", CAddressRangeDlg::kFileDialogTitle,
                    CAddressRangeDlg::kFileFilter);
    from->setText(AddressText(model.from));
    to->setText(AddressText(model.to));
    ui.fileName->setText(ToQt(model.fileName));
    // This and the handlers below capture locals by reference. That holds because exec() runs
    // inside this function and the dialog is gone when it returns.
    auto show = [&] { ui.ShowMode(model.Mode() == CAddressRangeDlg::kUseRange, from, to); };
    QObject::connect(ui.useRange, &QRadioButton::toggled, &ui.dialog, [&](bool on) {
        // Switching sides toggles both buttons; the one going off is ignored, or it would set the
        // mode being left.
        if (!on) return;
        model.SetMode(CAddressRangeDlg::kUseRange);
        show();
    });
    QObject::connect(ui.useFile, &QRadioButton::toggled, &ui.dialog, [&](bool on) {
        if (!on) return;
        model.SetMode(CAddressRangeDlg::kUseFile);
        show();
    });
    show();
    // After a refused address the same dialog is shown again with the fields as they were typed;
    // Cancel or Esc ends the loop.
    while (ui.dialog.exec() == QDialog::Accepted) {
        model.fileName = FromQt(ui.fileName->text());
        // In file mode the address fields are not read, so an unfinished address in them does not
        // hold up OK.
        if (model.Mode() == CAddressRangeDlg::kUseFile) return model.ResultText();
        if (model.ReadFields(FromQt(from->text()), FromQt(to->text()))) return model.ResultText();
        ShowMessageBox(CAddressRangeDlg::kNotAnAddress, EMessageIcon::Exclamation);
    }
    return std::nullopt;
}

std::optional<std::string> RunPortRangeDialog(QWidget* parent, const std::string& portText) {
    CPortRangeDlg model(portText);
    auto* from = new CNumberField(1, 65535, nullptr);
    auto* to = new CNumberField(1, 65535, nullptr);
    from->setAccessibleName("From Port");
    to->setAccessibleName("To Port");
    CRangeDialog ui(parent, CPortRangeDlg::kCaption, from, to, "Fr&om Port:", "&To Port:",
                    CPortRangeDlg::kFileDialogTitle, CPortRangeDlg::kFileFilter);
    ui.fileName->setText(ToQt(model.fileName));
    // Writes both ports back, since a step on one field may have moved the other port in the model
    // as well.
    auto showFields = [&] {
        from->setValue(static_cast<int>(model.fromPort));
        to->setValue(static_cast<int>(model.toPort));
    };
    auto show = [&] { ui.ShowMode(model.Mode() == CPortRangeDlg::kUseRange, from, to); };
    showFields();
    QObject::connect(ui.useRange, &QRadioButton::toggled, &ui.dialog, [&](bool on) {
        if (!on) return;
        model.SetMode(CPortRangeDlg::kUseRange);
        show();
    });
    QObject::connect(ui.useFile, &QRadioButton::toggled, &ui.dialog, [&](bool on) {
        if (!on) return;
        model.SetMode(CPortRangeDlg::kUseFile);
        show();
    });
    // The spin buttons keep the range in order: raising From above To moves To along.
    from->onStep = [&](int steps) {
        // The typed text is read into the model first, so that Spin counts from what the fields
        // show and not from the ports last stored: with 8080 typed over 80, the step starts at
        // 8080.
        model.ReadFields(FromQt(from->text()), FromQt(to->text()));
        model.Spin(CPortRangeDlg::kFromPort, steps);
        showFields();
    };
    // The same order as for From: read, step, show. Only the port named to Spin differs.
    to->onStep = [&](int steps) {
        model.ReadFields(FromQt(from->text()), FromQt(to->text()));
        model.Spin(CPortRangeDlg::kToPort, steps);
        showFields();
    };
    // Brings the radio buttons and the enabled side in line with the mode the model starts in.
    show();
    while (ui.dialog.exec() == QDialog::Accepted) {
        model.fileName = FromQt(ui.fileName->text());
        if (model.Mode() == CPortRangeDlg::kUseFile) return model.ResultText();
        if (model.ReadFields(FromQt(from->text()), FromQt(to->text()))) return model.ResultText();
        // Reached only in range mode, with text that the model refused; the loop then opens the
        // dialog again.
        ShowMessageBox(CPortRangeDlg::kNotANumber, EMessageIcon::Exclamation);
    }
    return std::nullopt;
}
