#pragma once
// The editor window: one page per kind of layout element behind the configuration page
// "Config", its start-up (tables reset, ini file read, hardware configured and tested) and the
// configuration page's handlers.
#include "data/config.h"
#include "data/layoutwindows.h"
#include "platform/checked.h"
#include "symbols/create.h"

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

// The editor window. It is the loader's windows (its separation-point, push-button and
// special-button lists; the load and save commands, caption and "SB" indicator of the main
// window through MainLink) and the symbol creation's windows (its element lists, grids and
// store buttons; the main window's views through MainLink).
class TfVedit : public QWidget, public LayoutWindows, public SymbolWindows {
    Q_OBJECT

public:
    explicit TfVedit(QWidget* parent = nullptr);
    ~TfVedit() override;

    // The windows a layout is loaded through (LoadData) or saved through (SaveData): this
    // window, with the symbol creation hooked in, so that loading also creates the symbols on
    // the main window's views and fills the element lists and grids.
    LayoutWindows& LoadWindows() { return creatingWindows_; }

    // LayoutWindows.
    void SetLoadCommandsEnabled(bool enabled) override;
    void SetSaveCommandsEnabled(bool enabled) override;
    void ClearTrennList() override;
    void AddTrennEntry(const std::string& slot) override;
    void AddTasterRow(const std::string& key, const std::string& command) override;
    int TasterRowCount() const override;
    std::string TasterKey(int row) const override;
    std::string TasterCommand(int row) const override;
    void SetSoTastRowCount(int rows) override;
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override;
    // Without the symbol creation hooked in (see LoadWindows) nothing is created here.
    void CreateSymbols(bool keepRunState) override;
    void CreateTrainStorageList() override;
    void CreateSwitchList() override;
    void SetSbIndicator(bool active) override;
    // Both interfaces: clears EditGeaendert.
    void ClearEditChanged() override;
    void SetMainCaption(const std::string& caption) override;

    // SymbolWindows: the main window's views (null without a main window).
    TControlHost* LupenFlaeche(int i) override;
    TControlHost* BeruFlaeche(int i) override;
    void ClearList(EditorList list) override;
    void AddListItem(EditorList list, const std::string& text) override;
    int ListCount(EditorList list) const override;
    void ShowListRow(EditorList list, int row) override;
    void SetGridRowCount(EditorGrid grid, int rows) override;
    void SetGridCell(EditorGrid grid, int column, int row, const std::string& text) override;
    void SortGrid(EditorGrid grid) override;
    void GridClick(EditorGrid grid) override;
    void SetButtonEnabled(EditorButton button, bool enabled) override;

    // The widgets behind the interfaces.
    QListWidget* List(EditorList list) const;
    QTableWidget* Grid(EditorGrid grid) const;
    QPushButton* Button(EditorButton button) const;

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
    // Detector page: the detectors and the separation points.
    QListWidget* liMelder = nullptr;
    QListWidget* liTrenn = nullptr;
    // Push-button page: the special buttons, the push-button command rows (row 0 the titles)
    // and the switches.
    QTableWidget* tSoTast = nullptr;
    QTableWidget* tTaster = nullptr;
    // The element pages' lists and grids, in the order of EditorList and EditorGrid.
    std::array<QListWidget*, 6> elementLists{};  // liBlock .. liSchalter
    std::array<QTableWidget*, 4> elementGrids{}; // xSignal, xStrasse, xSonst, xGleis
    QListWidget*& liBlock = elementLists[0];
    QListWidget*& liWeiche = elementLists[1];
    QListWidget*& liStrecke = elementLists[2];
    QListWidget*& liBahnUG = elementLists[3];
    QListWidget*& liZug = elementLists[4];
    QListWidget*& liSchalter = elementLists[5];
    QTableWidget*& xSignal = elementGrids[0];
    QTableWidget*& xStrasse = elementGrids[1];
    QTableWidget*& xSonst = elementGrids[2];
    QTableWidget*& xGleis = elementGrids[3];
    // The pages' "Übernehmen" buttons, in the order of EditorButton.
    std::array<QPushButton*, 9> storeButtons{};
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

    void BuildElementPage(QWidget* page, const QString& name);

    SymbolCreatingWindows creatingWindows_{*this, *this};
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
