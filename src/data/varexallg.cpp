#include "data/varexallg.h"

#include "platform/win1252.h"

namespace varex {

TBlockTab BlockTab;
TMelderTab MelderTab;
TWeichenTab WeichenTab;
TStreckenTab StreckenTab;
TZugTab ZugTab;
TTrennTab TrennTab;
TSchalterTab SchalterTab;

GrowTable<TvarexSignal> SignalTab;
GrowTable<TvarexStrasse> StrassenTab;
GrowTable<TvarexSonst> SonstTab;
GrowTable<TvarexBahnUG> BahnUGTab;
GrowTable<TvarexGleis> GleisTab;
GrowTable<TvarexTastenBefehl> TastenBefehlTab;
GrowTable<TvarexSondertaste> SondertastenTab;
GrowTable<TvarexZNummer> ZugLaeufe;
GrowTable<TvarexBildfplZeile> BildfplZeilen;

TvarexPult Stellpult;
TvarexZugSpeicher ZugSpeicherPos;

std::int16_t AnzHGleise = 0;
std::int16_t AnzWeichen = 0;
std::int16_t AnzStrecken = 0;
std::int16_t AnzSignale = 0;
std::int16_t AnzStrassen = 0;
std::int16_t AnzSonstige = 0;
std::int16_t AnzBahnUG = 0;
std::int16_t AnzGleise = 0;
std::int16_t AnzTrenn = 0;
std::int16_t AnzTastenBefehle = 0;
std::int16_t AnzSondertasten = 0;
std::int16_t AnzZugLaeufe = 0;
std::int16_t AnzBildfplZeilen = 0;

std::int16_t SBZaehler = 0;

void BlockVerlassen(TvarexBlock& b) {
    b.Stat = 0;
    b.Zug = 0;
    b.ZugVor = 0;
    b.ZugRi = 0;
    b.ZugNr = b.Gleis.view();
    b.ZugStat = 0;
}

bool ZugnummerPasst(std::string_view utf8) {
    return Utf8ToWin1252(utf8).size() <= kZugnummerZeichen;
}

} // namespace varex
