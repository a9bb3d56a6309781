#pragma once
// The editor window: one page per kind of layout element behind the configuration page
// "Config", its start-up (tables reset, ini file read, hardware configured and tested) and the
// configuration page's handlers.
#include "data/config.h"
#include "platform/checked.h"

#include <QSpinBox>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace varex {

class TvarexHard;

// Opens the colour dialog (installed by the program's start; the dialog belongs to the panel).
inline std::function<void()> ColourDialogHook;

// The editor's modified flag, shared by all element pages.
inline std::uint8_t EditGeaendert = 0;

// A spin field that is changed by its arrows only.
class TArrowSpin : public QSpinBox {
    Q_OBJECT
public:
    TArrowSpin(int lo, int hi, int value, QWidget* parent);
};

class TfVedit : public QWidget {
    Q_OBJECT

public:
    explicit TfVedit(QWidget* parent = nullptr);
    ~TfVedit() override;

    // Start-up: tables reset, version, placement, ini file, hardware counts and test.
    void FormCreate();
    // One reading of the inputs decides whether interface hardware answers.
    void TestHW();
    // The hardware monitor's switch between hardware (up) and simulation (down).
    void btnHardClick();
    // The main window's first showing without ports: simulation for good.
    void LockHardwareToSimulation();
    // The hardware component runs without ports.
    bool PortsSimulated() const;

    // The configuration page's values as the controls hold them, and back.
    ConfigValues PageValues() const;
    void SetPageValues(const ConfigValues& v);

    // Handlers of the configuration page.
    void CardCountChanged();
    void EinDaten();
    void IntervalChanged();
    void aRWpauseChange();
    void OptionClicked();
    void aFotoClick();
    void aISAClick();
    void aLPTClick();
    void btnTexteClick();
    void btnColorClick();
    void btnConfigSaveClick();
    // Leaving the "Config" page: asks to save a changed configuration.
    void shConfigExit();
    // Before the page control changes page; false keeps the page.
    bool SheetExit();
    void DataChange();

    // The number of input positions read per scan, as last computed.
    int einDatenBytes = 0;
    // The hardware component's channel counts, as last set from the card fields.
    ChannelCounts channels;

    QTabWidget* cPage = nullptr;
    QStatusBar* StatBar = nullptr;
    QWidget* shConfig = nullptr;
    QLabel* lbVersion = nullptr;
    // Card counts and channel counts.
    std::array<TArrowSpin*, 10> cardSpins{};    // aBlockK .. aLed3K
    std::array<QLineEdit*, 10> channelFields{}; // aBlock .. aLed3
    TArrowSpin*& aBlockK = cardSpins[0];
    TArrowSpin*& aHBlockK = cardSpins[1];
    TArrowSpin*& aMelK = cardSpins[2];
    TArrowSpin*& aWeiK = cardSpins[3];
    TArrowSpin*& aSigK = cardSpins[4];
    TArrowSpin*& aTas1K = cardSpins[5];
    TArrowSpin*& aTas2K = cardSpins[6];
    TArrowSpin*& aLed1K = cardSpins[7];
    TArrowSpin*& aLed2K = cardSpins[8];
    TArrowSpin*& aLed3K = cardSpins[9];
    QLineEdit* aBytes = nullptr;
    TArrowSpin* aLupe = nullptr;
    TArrowSpin* aBeru = nullptr;
    QLineEdit* aTimeM = nullptr;
    QLineEdit* aTimeF = nullptr;
    QLineEdit* aTimeT = nullptr;
    QLineEdit* aTimeD = nullptr;
    QLineEdit* aRWpause = nullptr;
    QCheckBox* aWLage = nullptr;
    QCheckBox* aStopRW = nullptr;
    QCheckBox* aGleisBM = nullptr;
    QCheckBox* aRangDirekt = nullptr;
    QCheckBox* aRaster = nullptr;
    QCheckBox* aEdit = nullptr;
    QCheckBox* aFoto = nullptr;
    QRadioButton* aISA = nullptr;
    QRadioButton* aLPT = nullptr;
    QLineEdit* aLPTbas = nullptr;
    QFrame* pTexte = nullptr;
    CheckedArray<QLineEdit*, 1, 8> Tlu{};
    CheckedArray<QLineEdit*, 1, 5> Tbe{};
    QToolButton* btnTexte = nullptr;
    QToolButton* btnColor = nullptr;
    QPushButton* btnConfigSave = nullptr;
    QLabel* lbHardware = nullptr;
    // Paternoster page.
    QLineEdit* paBereich = nullptr;
    QLineEdit* paESig = nullptr;
    QLineEdit* paASig = nullptr;
    QPushButton* btnPaterSave = nullptr;
    // Turnout page: coil pulses.
    QLineEdit* wImpuls = nullptr;
    QLineEdit* wPause = nullptr;
    CheckedArray<QLineEdit*, 1, 32> wWeiImp{};
    // Detector page.
    QListWidget* liMelder = nullptr;
    // Push-button page: the special buttons.
    QTableWidget* tSoTast = nullptr;
    // Hardware monitor pages.
    QToolButton* btnHard = nullptr;
    QPushButton* btnAlleMelderAus = nullptr;

private:
    void BuildConfigPage();
    void BuildOtherPages();
    void EnableSave();
    void FillDetectorList();
    // The hardware component of the main window, or null.
    TvarexHard* Hard() const;
    void SetHardwareCounts();
    void PortChoiceChanged();
    // The parallel port's registers from the base field (a refused base: the default).
    void TakeLptBase();

    bool loading_ = false; // the page is being filled by the start-up
    int configPage_ = 0;
    int currentPage_ = 0;
};

inline TfVedit* fVedit = nullptr;

// The program folder the start-up takes when set (tests); empty: the program file's folder.
inline std::string ProgrammPfadVorgabe;

// The version text of the program ("Ver. " and the file version).
std::string ProgramVersionText();

} // namespace varex
