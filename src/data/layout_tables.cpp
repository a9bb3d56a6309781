#include "data/layout_tables.h"

#include "data/varexallg.h"

#include <utility>

namespace varex {

namespace {

template <auto& Tab> const void* Read(int i) {
    return &std::as_const(Tab)[i];
}
template <auto& Tab> void* Write(int i) {
    return &Tab[i];
}
template <auto& Tab> int Last() {
    return Tab.Length() - 1;
}
template <int N> int Fixed() {
    return N;
}
const void* ReadPult(int) {
    return &Stellpult;
}
void* WritePult(int) {
    return &Stellpult;
}

} // namespace

const TTableAccess& Table(TLayoutTable table) {
    static const TTableAccess tables[] = {
        {TRefKind::Block, RecordFields<TvarexBlock>(), 1, Fixed<MaxBloecke>, nullptr,
         Read<BlockTab>, Write<BlockTab>},
        {TRefKind::Melder, RecordFields<TvarexMelder>(), 1, Fixed<MaxMelder>, nullptr,
         Read<MelderTab>, Write<MelderTab>},
        {TRefKind::Weiche, RecordFields<TvarexWeiche>(), 1, Fixed<MaxWeichen>, nullptr,
         Read<WeichenTab>, Write<WeichenTab>},
        {TRefKind::Strecke, RecordFields<TvarexStrecke>(), 1, Fixed<MaxStrecken>, nullptr,
         Read<StreckenTab>, Write<StreckenTab>},
        {TRefKind::Zug, RecordFields<TvarexZug>(), 1, Fixed<MaxZuege>, nullptr, Read<ZugTab>,
         Write<ZugTab>},
        {TRefKind::Signal, RecordFields<TvarexSignal>(), 0, Last<SignalTab>, &AnzSignale,
         Read<SignalTab>, Write<SignalTab>},
        {TRefKind::Strasse, RecordFields<TvarexStrasse>(), 0, Last<StrassenTab>, &AnzStrassen,
         Read<StrassenTab>, Write<StrassenTab>},
        {TRefKind::Sonst, RecordFields<TvarexSonst>(), 0, Last<SonstTab>, &AnzSonstige,
         Read<SonstTab>, Write<SonstTab>},
        {TRefKind::BahnUG, RecordFields<TvarexBahnUG>(), 0, Last<BahnUGTab>, &AnzBahnUG,
         Read<BahnUGTab>, Write<BahnUGTab>},
        {TRefKind::Gleis, RecordFields<TvarexGleis>(), 0, Last<GleisTab>, &AnzGleise,
         Read<GleisTab>, Write<GleisTab>},
        {TRefKind::Trenn, RecordFields<TvarexTrenn>(), 1, Fixed<MaxTrenn>, nullptr, Read<TrennTab>,
         Write<TrennTab>},
        {TRefKind::None, RecordFields<TvarexTastenBefehl>(), 0, Last<TastenBefehlTab>,
         &AnzTastenBefehle, Read<TastenBefehlTab>, Write<TastenBefehlTab>},
        {TRefKind::None, RecordFields<TvarexSondertaste>(), 0, Last<SondertastenTab>,
         &AnzSondertasten, Read<SondertastenTab>, Write<SondertastenTab>},
        {TRefKind::None, RecordFields<TvarexPult>(), 0, Fixed<0>, nullptr, ReadPult, WritePult},
        {TRefKind::Schalter, RecordFields<TvarexSchalter>(), 0, Fixed<MaxSchalter>, nullptr,
         Read<SchalterTab>, Write<SchalterTab>},
    };
    return tables[static_cast<std::size_t>(table)];
}

std::span<const TLayoutTable> AllTables() {
    static constexpr TLayoutTable all[] = {
        TLayoutTable::Bloecke,      TLayoutTable::Melder,    TLayoutTable::Weichen,
        TLayoutTable::Strecken,     TLayoutTable::Zuege,     TLayoutTable::Signale,
        TLayoutTable::Strassen,     TLayoutTable::Sonstige,  TLayoutTable::BahnUG,
        TLayoutTable::Gleise,       TLayoutTable::Trenn,     TLayoutTable::TastenBefehle,
        TLayoutTable::Sondertasten, TLayoutTable::Stellpult, TLayoutTable::Schalter,
    };
    return all;
}

} // namespace varex
