#pragma once
// The route passage watch, stage "Fahrstrassen" of the scan: follows every set route while its
// train runs through it. Each element is marked as reached (`Bes` 1) and passed (`Bes` 2), the
// signal behind the train is set to stop, the start signal's route-monitoring lamp goes out
// once the train has entered, the train's Hp2 flag is kept, and once the whole route has been
// passed and the train has arrived the route is released behind it
// (ReleaseRouteAfterPassage), as far as its release detectors allow.
//
// A route whose data raise an error does not keep the other routes from being watched: the
// first error is raised at the end, with TraceNummer naming its route.
//
// Control thread, layout lock held.
namespace varex {

class TTrackScan;

// tracks: the cycle's track scan, whose copy of the tracks' status words (while it is valid)
// the watch reads in place of GleisTab; without one, GleisTab is read.
void ScanRoutes(const TTrackScan* tracks = nullptr);

} // namespace varex
