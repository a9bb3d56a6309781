/*
 * Builds the info dialog from constant texts, a picture painted in code and two computed labels.
 * The version label is cut from the compiled-in version once, during construction. The port text
 * is fetched in the constructor and again at each show event, so a dialog kept for the whole run
 * still shows the current access. The global fInfo points to the dialog while it exists.
 */
#include "panel/vinfo.h"

#include "data/simulation_cause.h"
#include "data/varexhard.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace varex {

namespace {

// The dialog's picture: a light signal showing Hp0 beside a piece of track.
QPixmap SignalPicture() {
    QPixmap pm(64, 96);
    pm.fill(QColor(0, 0, 0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    p.drawRoundedRect(QRectF(18, 6, 28, 58), 6, 6);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QPointF(32, 20), 8, 8);
    p.setBrush(QColor(0, 64, 0));
    p.drawEllipse(QPointF(32, 46), 8, 8);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(30, 64, 4, 22));
    // The shapes above are filled without an outline, but a line is drawn by the pen alone, so one
    // is set again here.
    p.setPen(QPen(QColor(255, 255, 0), 3));
    p.drawLine(QPointF(2, 90), QPointF(62, 90));
    return pm;
}

} // namespace

std::string EditorVersionLabel() {
#ifdef VAREX_FILE_VERSION
    return std::string("Ver. ") + VAREX_FILE_VERSION;
#else
    return "Ver. xxx";
#endif
}

std::string InfoVersionText(const std::string& editorLabel) {
    // The last dot splits the label: "Ver. 3.4.17" gives "Ver. 3.4", the blanks with "build", then
    // "17". The dot after "Ver" counts as well when no later one follows.
    const std::size_t dot = editorLabel.rfind('.');
    if (dot == std::string::npos) {
        return "     build " + editorLabel;
    }
    return editorLabel.substr(0, dot) + "     build " + editorLabel.substr(dot + 1);
}

TfInfo::TfInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("fInfo");
    setWindowTitle("Info");
    setFixedSize(440, 300);
    fInfo = this;

    QFont titleFont = font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    lbTitel = new QLabel("Varex-Rudova", this);
    lbTitel->setObjectName("lbTitel");
    lbTitel->setFont(titleFont);
    lbTitel->setGeometry(96, 12, 332, 30);

    lbText = new QLabel(QString::fromUtf8("Bildschirmstellwerk nach dem Vorbild elektronischer "
                                          "Stellwerke (ESTW), das auch ein Stellpult mit "
                                          "Tasten bedienen kann."),
                        this);
    lbText->setObjectName("lbText");
    lbText->setWordWrap(true);
    lbText->setGeometry(96, 48, 332, 54);

    lbPorts = new QLabel(this);
    lbPorts->setObjectName("lbPorts");
    lbPorts->setWordWrap(true);
    lbPorts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbPorts->setGeometry(96, 106, 332, 104);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(SignalPicture());
    Image1->setGeometry(16, 16, 64, 96);

    lbVer = new QLabel("Ver.", this);
    lbVer->setObjectName("lbVer");
    lbVer->setGeometry(96, 218, 332, 20);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(182, 258, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });

    // Both calls write into labels, so they come after lbVer and lbPorts have been created.
    FormCreate();
    ShowPortAccess();
}

TfInfo::~TfInfo() {
    // Cleared only while it still points here, so that a dialog constructed later keeps its entry.
    // The child widgets are deleted by their Qt parent.
    if (fInfo == this) {
        fInfo = nullptr;
    }
}

void TfInfo::FormCreate() {
    lbVer->setText(QString::fromStdString(InfoVersionText(EditorVersionLabel())));
}

void TfInfo::ShowPortAccess() {
    lbPorts->setText(QString::fromStdString(PortAccessInfo(Varex())));
}

void TfInfo::showEvent(QShowEvent* event) {
    ShowPortAccess();
    QDialog::showEvent(event);
}

void TfInfo::OKBtnClick() {
    // Hides the dialog without deleting it, so the same object can be shown again.
    accept();
}

} // namespace varex
