#pragma once
// The editor window: one page per kind of layout element behind the configuration page
// "Config", its start-up (tables reset, ini file read, hardware configured and tested) and the
// configuration page's handlers.
//
// The window is spread over files by concern: vedit.cpp (the window, its pages and start-up,
// the link the main window uses), vedit_config.cpp (the configuration page), vedit_hardware.cpp
// (the hardware test and the hardware/simulation switch), vedit_lists.cpp (the element lists
// and grids showing the name tables, the push-button and special-button grids), vedit_keys.cpp
// (the key preview nudging symbols in "Edit-Modus", and the input hints), vedit_links.cpp (the
// cross-reference items), one file
// per element page (page_block.cpp, page_track.cpp, ...) on the field tables of
// page_fields.h, and hardware_monitor.cpp (the pages "Varex 1" and "Varex 2").
#include "data/config.h"
#include "data/layoutwindows.h"
#include "data/name_tables.h"
#include "gui/window_links.h"
#include "platform/checked.h"

#include <QSpinBox>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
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

class TNumEdit;
class TvarexHard;

namespace vedit {
class TElementPage;
class TBlockPage;
class TTrackPage;
class TTurnoutPage;
class TDetectorPage;
class TSeparationPage;
class TTasterPage;
class TSwitchPage;
class TDeskPage;
class TSignalPage;
class TRoutePage;
class TCrossingPage;
class TTrainPage;
class TOthersPage;
class TLinePage;
class TToolsMenu;
enum class Hint;
struct HintCounts;
class THardwareMonitor;
} // namespace vedit

// The pages' "Übernehmen" buttons.
enum class EditorButton {
    btnBlockEdit,
    btnWeicheEdit,
    btnStreckeEdit,
    btnSignalEdit,
    btnStrEdit,
    btnSonstEdit,
    btnBahnUGedit,
    btnGleisEdit,
    btnSchEdit
};

// A spin field that is changed by its arrows only.
class TArrowSpin : public QSpinBox {
    Q_OBJECT
public:
    TArrowSpin(int lo, int hi, int value, QWidget* parent);
};

// The editor window.
class TfVedit : public QWidget, public EditorLink {
    Q_OBJECT

public:
    explicit TfVedit(QWidget* parent = nullptr);
    ~TfVedit() override;

    // EditorLink.
    void ShowEditor() override;
    void CloseEditor() override;
    void SetOperationLocked(bool locked) override;
    // Whether operation has locked the editor (from the start of operation to its end).
    bool OperationLocked() const { return operationLocked_; }
    void ShowTrainStorePlacement() override;
    void SetControlEnabled(PanelControl control, bool enabled) override;
    void SetStatusPanel(int panel, const std::string& text) override;
    bool PortsSimulated() const override;
    void LockHardwareToSimulation() override;

    // The menu items "Daten laden" and "Daten &speichern", which follow the main window's load
    // and save items.
    void SetDatenLadenEnabled(bool enabled);
    void SetDatenSpeichernEnabled(bool enabled);

    // The push-button command grid tTaster, which shows TastenBefehlTab (row 0 the titles;
    // rows 1 and up key and command): a load's table taken up and shown, and the emptied table
    // of "Alles schliessen" shown (TTasterPage). Called under the layout lock.
    void TasterTableLoaded();
    void TasterTableClosed();
    // What the grid shows: its rows, title row included, and the texts of a row (RangeError
    // for a row it does not have).
    int TasterRowCount() const;
    std::string TasterKey(int row) const;
    std::string TasterCommand(int row) const;
    // The special-button grid tSoTast (a title row, then name and number).
    void SetSoTastRowCount(int rows);
    void SetSoTastRow(int row, const std::string& name, const std::string& number);
    // The element lists and grids show the name tables again; each list that holds an element
    // selects its first row (showing that element on its page) and enables its page's
    // "Übernehmen"; a page whose kind has no element shows its reset state.
    void ShowNameTables();
    // One list or grid shown again from its name table (its selection is the page's to set).
    void ShowNameList(EditorList list);
    void ShowNameGrid(EditorGrid grid);

    // The element pages. Every page but "Config" is built on its first use (BuildWaitingPages),
    // with its lists and grids: its accessor, the window shown, a tab chosen, the name tables
    // shown, the push-button or special-button grid reached, a list, grid or "Übernehmen"
    // reached through List, Grid or Button.
    vedit::TBlockPage& BlockPage() const { return Waiting(blockPage_); }
    vedit::TTrackPage& TrackPage() const { return Waiting(trackPage_); }
    vedit::TTurnoutPage& TurnoutPage() const { return Waiting(turnoutPage_); }
    vedit::TDetectorPage& DetectorPage() const { return Waiting(detectorPage_); }
    vedit::TSeparationPage& SeparationPage() const { return Waiting(separationPage_); }
    vedit::TTasterPage& TasterPage() const { return Waiting(tasterPage_); }
    vedit::TSwitchPage& SwitchPage() const { return Waiting(switchPage_); }
    vedit::TDeskPage& DeskPage() const { return Waiting(deskPage_); }
    vedit::TSignalPage& SignalPage() const { return Waiting(signalPage_); }
    vedit::TRoutePage& RoutePage() const { return Waiting(routePage_); }
    vedit::TCrossingPage& CrossingPage() const { return Waiting(crossingPage_); }
    vedit::TTrainPage& TrainPage() const { return Waiting(trainPage_); }
    vedit::TOthersPage& OthersPage() const { return Waiting(othersPage_); }
    vedit::TLinePage& LinePage() const { return Waiting(linePage_); }
    // The menu bar: "&Daten" and the tools menu "&Sonstiges" (built with the waiting pages).
    vedit::TToolsMenu& ToolsMenu() const { return Waiting(toolsMenu_); }
    // The pages "Varex 1" and "Varex 2" (built with the waiting pages).
    vedit::THardwareMonitor& HardwareMonitor() const { return Waiting(hardwareMonitor_); }
    // Builds the pages that wait for their first use; nothing once they are built.
    void EnsurePages() const;
    // A part built with the waiting pages, once they are built.
    template <class T> T& Waiting(const std::unique_ptr<T>& part) const {
        EnsurePages();
        return *part;
    }
    // The element page on the tab shown whose symbols the page stores (on the tab "Melder",
    // which holds two pages, the separation points), or null.
    vedit::TElementPage* CurrentElementPage() const;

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
    // "ISA", "LPT" (and a base confirmed) and "Portzugriff": the page keeps the interface for
    // "Config sichern"; the program takes it at its next start (it asks for its ports only then),
    // and the page says so (lbNeustart) while what it shows differs from the interface in
    // effect. Chosen as in effect, the interface is set up and the card tested again.
    void aISAClick();
    void aLPTClick();
    void aPortzugriffChange();
    // "LED-Ketten nur bei Änderung" into the hardware component.
    void aLedAenderungClick();
    void btnTexteClick();
    void btnColorClick();
    void btnConfigSaveClick();
    // Leaving the "Config" page: asks to save a changed configuration.
    void shConfigExit();
    // Before the page control changes page; false keeps the page.
    bool SheetExit();
    void DataChange();

    // The cross-reference items of the tools menu "&Sonstiges" (vedit_links.cpp): the check of
    // the element shown, the searches for the users of a number (each asks for the number) and
    // the lists of unused numbers, in menu order.
    void mCheckLinkClick();
    void mLedClick();
    void mTasterClick();
    void mSpuleClick();
    void mWeicheClick();
    void mMelderClick();
    void mLedFreiClick();
    void mTasterFreiClick();
    void mMelderFreiClick();
    QAction* mCheckLink = nullptr;
    QAction* mLed = nullptr;
    QAction* mTaster = nullptr;
    QAction* mSpule = nullptr;
    QAction* mWeiche = nullptr;
    QAction* mMelder = nullptr;
    QAction* mLedFrei = nullptr;    // "Freie Suchen" -> "Led"
    QAction* mTasterFrei = nullptr; // "Freie Suchen" -> "Taster"
    QAction* mMelderFrei = nullptr; // "Freie Suchen" -> "Melder"
    // Input hints and keyboard nudging (vedit_keys.cpp).
    // A field entered: status panel 0 shows its hint.
    void ShowHint(vedit::Hint hint);
    // What the computed hints read, as it stands now.
    vedit::HintCounts HintCountsNow() const;
    // A key pressed while the window is active, before the focused control sees it: with
    // "Edit-Modus" set, the cursor and page keys nudge the symbol of the element page shown.
    // True when the key is consumed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Showing the window builds the waiting pages first.
    void setVisible(bool visible) override;

protected:
    // Hiding the editor gives the main window's photo box back to its own train.
    void hideEvent(QHideEvent* event) override;
    // The key preview and the hints of controls that need none (vedit_keys.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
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
    // The scan intervals, number fields within their ranges (5 .. 100 ms, the encoder's
    // 1 .. 50 ms), as the start-up keeps the ini file's values.
    TNumEdit* aTimeM = nullptr;
    TNumEdit* aTimeF = nullptr;
    TNumEdit* aTimeT = nullptr;
    TNumEdit* aTimeD = nullptr;
    QLineEdit* aRWpause = nullptr;
    QCheckBox* aWLage = nullptr;
    QCheckBox* aStopRW = nullptr;
    QCheckBox* aGleisBM = nullptr;
    QCheckBox* aRangDirekt = nullptr;
    QCheckBox* aRaster = nullptr;
    QCheckBox* aEdit = nullptr;
    QCheckBox* aFoto = nullptr;
    // The flight recorder: on, and the minutes it keeps (1 .. 240); taken at the next
    // "Varex ein".
    QCheckBox* aAufz = nullptr;
    TNumEdit* aAufzMin = nullptr;
    QRadioButton* aISA = nullptr;
    QRadioButton* aLPT = nullptr;
    QLineEdit* aLPTbas = nullptr;
    QComboBox* aPortzugriff = nullptr; // "direkt", "/dev/parport0", ...
    // "Gilt erst nach Neustart": shown while the interface on the page is not the one in effect.
    QLabel* lbNeustart = nullptr;
    QCheckBox* aLedAenderung = nullptr;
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
    // Turnout page: the coil pulse fields (made by the turnout page).
    TNumEdit* wImpuls = nullptr;
    TNumEdit* wPause = nullptr;
    CheckedArray<TNumEdit*, 1, 32> wWeiImp{};
    // Detector page: the detectors and the separation points.
    QListWidget* liMelder = nullptr;
    // Push-button page: the special buttons, the push-button command rows (row 0 the titles)
    // and the switches.
    QTableWidget* tSoTast = nullptr;
    QTableWidget* tTaster = nullptr;
    // The element pages' lists and grids, in the order of EditorList and EditorGrid.
    std::array<QListWidget*, kEditorLists> elementLists{}; // liBlock .. liTrenn
    std::array<QTableWidget*, 4> elementGrids{};           // xSignal, xStrasse, xSonst, xGleis
    QListWidget*& liBlock = elementLists[0];
    QListWidget*& liWeiche = elementLists[1];
    QListWidget*& liStrecke = elementLists[2];
    QListWidget*& liBahnUG = elementLists[3];
    QListWidget*& liZug = elementLists[4];
    QListWidget*& liSchalter = elementLists[5];
    QListWidget*& liTrenn = elementLists[6];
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
    // The tabs of the other pages, with the hardware switch of "Varex 2".
    void BuildOtherPages();
    void BuildWaitingPages();
    // The controls of one page other than "Config" that are not the element page's own: the
    // detector list, the special-button grid, the paternoster fields, the element lists and
    // grids with their "Übernehmen"; the turnout, switch and push-button pages.
    void BuildPageControls(QWidget* page, const QString& name);
    // The coil pulse times and the paternoster fields from the values.
    void SetWaitingPageValues(const ConfigValues& v);
    // The detector list with the detectors of the count last set (FillDetectorList).
    void ShowDetectorList();
    // The tab sheet of a page, by its tab's text.
    QWidget* Sheet(const char* tab) const;
    // The push-button page's entries on the element pages built so far.
    void LinkTasterTabs();
    // The shown page's least height from what stands on it (the pages scroll in a lower window).
    void KeepPageWhole();
    void BuildLinkItems();
    void EnableSave();
    void FillDetectorList();
    // The hardware component of the main window, or null.
    TvarexHard* Hard() const;
    void SetHardwareCounts();
    void PortChoiceChanged();
    // The base from the base field (a refused base is told, and the field shows the default).
    int TakeLptBase();
    // The interface the program took at its start (the start's settings, into the hardware
    // component by FormCreate), and whether the page shows another one.
    struct PortsInEffect {
        bool lpt = false;
        int base = 0x278;
        std::string access = "direkt";
    };
    PortsInEffect portsInEffect_;
    bool PageShowsOtherPorts() const;
    // After a change of the interface on the page: the note shown or hidden, and, when the page
    // shows the interface in effect again, the card tested again.
    void PortPageChanged();
    // Shows a port access setting in "Portzugriff" (a device not listed yet is added); a text
    // that is no setting shows "direkt".
    void ShowPortAccess(const std::string& setting);

    void InstallKeysAndHints();
    QWidget* hintSheet_ = nullptr; // the page shown, for the hint on leaving it
    void BuildElementPage(QWidget* page, const QString& name);
    std::unique_ptr<vedit::TBlockPage> blockPage_;
    std::unique_ptr<vedit::TTrackPage> trackPage_;
    std::unique_ptr<vedit::TTurnoutPage> turnoutPage_;
    std::unique_ptr<vedit::TDetectorPage> detectorPage_;
    std::unique_ptr<vedit::TSeparationPage> separationPage_;
    std::unique_ptr<vedit::TTasterPage> tasterPage_;
    std::unique_ptr<vedit::TSwitchPage> switchPage_;
    std::unique_ptr<vedit::TDeskPage> deskPage_;
    std::unique_ptr<vedit::TSignalPage> signalPage_;
    std::unique_ptr<vedit::TRoutePage> routePage_;
    std::unique_ptr<vedit::TCrossingPage> crossingPage_;
    std::unique_ptr<vedit::TTrainPage> trainPage_;
    std::unique_ptr<vedit::TOthersPage> othersPage_;
    std::unique_ptr<vedit::TLinePage> linePage_;
    std::unique_ptr<vedit::TToolsMenu> toolsMenu_;
    std::unique_ptr<vedit::THardwareMonitor> hardwareMonitor_;
    std::vector<vedit::TElementPage*> elementPages_; // in the order of their tabs
    bool pagesWaiting_ = false;
    bool operationLocked_ = false;
    // What the waiting pages show once built: the configuration values last set on the pages
    // (SetPageValues), and the number of detectors the list shows.
    ConfigValues pageValues_;
    int detectorCount_ = 0;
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
