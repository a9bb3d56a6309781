#include "data/zuglauf_datei.h"
#include "data/program_events.h"

#include "data/datafile.h"
#include "data/zuglaeufe_tab.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/prompter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace varex {

namespace {

// A value or a short string exactly as it lies in the record (little-endian numbers; a short
// string as its length byte and full capacity).
template <typename T> void Put(std::string& out, const T& field) {
    out.append(reinterpret_cast<const char*>(&field), sizeof field);
}

// Reads fields one after the other from a checked image.
class FieldReader {
public:
    FieldReader(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {}
    template <typename T> void Get(T& field) {
        std::memcpy(static_cast<void*>(&field), bytes_.data() + at_, sizeof field);
        at_ += sizeof field;
    }
    std::size_t At() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_;
};

// The fields of a run's head in the order of the file, the step count last; `visit` is called
// on each (the writer and the reader go through the same list).
template <class Run, class Visit> void RunHeadFields(Run& z, const Visit& visit) {
    visit(z.Num);
    visit(z.Kz);
    visit(z.Von);
    visit(z.Nach);
    visit(z.Name);
    visit(z.St);
    visit(z.ZLaufAnzahl);
}

// The fields of one step in the order of the file.
template <class Step, class Visit> void StepFields(Step& l, const Visit& visit) {
    visit(l.Typ);
    visit(l.Bezeichnung);
    visit(l.Code);
    visit(l.Gleis);
    visit(l.Block);
    visit(l.Ri);
    visit(l.Tempo);
    visit(l.Zeit);
    visit(l.Halt);
    visit(l.Fpl);
}

static_assert(sizeof(TvarexZNummerImage::Num) + sizeof(TvarexZNummerImage::Kz) +
                  sizeof(TvarexZNummerImage::Von) + sizeof(TvarexZNummerImage::Nach) +
                  sizeof(TvarexZNummerImage::Name) + sizeof(TvarexZNummerImage::St) +
                  sizeof(TvarexZNummerImage::ZLaufAnzahl) ==
              kZlfRunHeaderBytes);
static_assert(sizeof(TvarexZLauf::Typ) + sizeof(TvarexZLauf::Bezeichnung) +
                  sizeof(TvarexZLauf::Code) + sizeof(TvarexZLauf::Gleis) +
                  sizeof(TvarexZLauf::Block) + sizeof(TvarexZLauf::Ri) +
                  sizeof(TvarexZLauf::Tempo) + sizeof(TvarexZLauf::Zeit) +
                  sizeof(TvarexZLauf::Halt) + sizeof(TvarexZLauf::Fpl) ==
              kZlfStepBytes);

std::int16_t Int16At(std::string_view bytes, std::size_t at) {
    std::int16_t v;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

[[noreturn]] void Damaged(const std::string& why) {
    throw DataFileError("Zuglauf-Daten: Die Datei ist beschädigt und wird nicht geladen. " + why);
}

// The whole image checked: counts not negative, every run complete, nothing behind the last.
void CheckZlf(std::string_view bytes) {
    if (bytes.empty()) {
        throw DataFileError("Zuglauf-Daten: Die Datei ist leer und wird nicht geladen.");
    }
    if (bytes.size() < 2) {
        Damaged("Sie ist kürzer als die Anzahl der Zugläufe.");
    }
    const std::int16_t runs = Int16At(bytes, 0);
    if (runs < 0) {
        Damaged("Die Anzahl der Zugläufe ist negativ (" + IntToStr(runs) + ").");
    }
    std::size_t at = 2;
    for (int r = 1; r <= runs; ++r) {
        if (bytes.size() - at < kZlfRunHeaderBytes) {
            Damaged("Sie endet im Kopf von Zuglauf " + IntToStr(r) + ".");
        }
        const std::int16_t steps = Int16At(bytes, at + kZlfRunHeaderBytes - 2);
        if (steps < 0) {
            Damaged("Zuglauf " + IntToStr(r) + " hat eine negative Schrittzahl (" +
                    IntToStr(steps) + ").");
        }
        at += kZlfRunHeaderBytes;
        const std::size_t need = static_cast<std::size_t>(steps) * kZlfStepBytes;
        if (bytes.size() - at < need) {
            Damaged("Sie endet in den Schritten von Zuglauf " + IntToStr(r) + ".");
        }
        at += need;
    }
    if (at != bytes.size()) {
        Damaged("Sie ist um " + IntToStr(static_cast<long long>(bytes.size() - at)) +
                " Bytes zu lang.");
    }
}

std::mutex handlerMutex;
std::function<void()> loadedHandler;

} // namespace

std::string BuildZlf(const GrowTable<TvarexZNummer>& runs, int count) {
    if (count < 0 || count > runs.Length()) {
        throw RangeError();
    }
    std::string out;
    Put(out, ToInt16(count));
    for (int r = 0; r < count; ++r) {
        const TvarexZNummer& z = runs[r];
        if (z.ZLaufAnzahl < 0 || z.ZLaufAnzahl > z.ZLauf.Length()) {
            throw RangeError();
        }
        const auto put = [&out](const auto& field) { Put(out, field); };
        RunHeadFields(z, put);
        for (int s = 0; s < z.ZLaufAnzahl; ++s) {
            StepFields(z.ZLauf[s], put);
        }
    }
    return out;
}

GrowTable<TvarexZNummer> ReadZlf(std::string_view bytes) {
    CheckZlf(bytes);
    GrowTable<TvarexZNummer> runs;
    runs.SetLength(Int16At(bytes, 0));
    FieldReader in(bytes, 2);
    for (TvarexZNummer& z : runs) {
        const auto get = [&in](auto& field) { in.Get(field); };
        RunHeadFields(z, get);
        z.ZLauf.SetLength(z.ZLaufAnzahl);
        for (TvarexZLauf& l : z.ZLauf) {
            StepFields(l, get);
        }
    }
    return runs;
}

bool LoadZlf(const std::string& path) {
    GrowTable<TvarexZNummer> fresh;
    try {
        fresh = ReadZlf(ReadWholeFile(path));
    } catch (const VarexError& e) {
        GetPrompter().ShowMessage(e.what());
        return false;
    }
    {
        LayoutGuard guard(LayoutLock());
        // A step that stood at the same run and step index keeps its running countdown.
        const int runs = std::min(fresh.Length(), ZugLaeufe.Length());
        for (int r = 0; r < runs; ++r) {
            GrowTable<TvarexZLauf>& neu = fresh[r].ZLauf;
            const GrowTable<TvarexZLauf>& alt = std::as_const(ZugLaeufe)[r].ZLauf;
            const int steps = std::min(neu.Length(), alt.Length());
            for (int s = 0; s < steps; ++s) {
                neu[s].HaltRest = alt[s].HaltRest;
            }
        }
        std::swap(ZugLaeufe, fresh);
        AnzZugLaeufe = ToInt16(ZugLaeufe.Length());
    }
    // fresh now holds the previous table and is freed outside the lock.
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> g(handlerMutex);
        handler = loadedHandler;
    }
    if (handler) {
        handler();
    }
    NoteProgramEvent(ProgramEvent::TrainRunsLoaded, path);
    return true;
}

void SaveZlf(const std::string& path) {
    std::string image;
    {
        LayoutGuard guard(LayoutLock());
        image = BuildZlf(ZugLaeufe, AnzZugLaeufe);
    }
    CheckZlf(image); // the image reads back as written
    ReplaceFile(path, image, kZlfBackupExt);
    NoteProgramEvent(ProgramEvent::Saved, path);
}

void ChangeZugLaeufe(const std::function<void(GrowTable<TvarexZNummer>& runs)>& edit) {
    GrowTable<TvarexZNummer> work;
    {
        LayoutGuard guard(LayoutLock());
        work = ZugLaeufe;
        edit(work);
        const std::int16_t count = ToInt16(work.Length());
        std::swap(ZugLaeufe, work);
        AnzZugLaeufe = count;
    }
    // work now holds the previous table and is freed outside the lock.
}

void SetZugLaufLoadedHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> g(handlerMutex);
    loadedHandler = std::move(handler);
}

} // namespace varex
