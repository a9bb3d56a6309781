#pragma once
// The layout tables of the unit varexAllg, all of them: one global table per element kind, the
// two single records and the counts beside the growable tables. Each table has its own header
// (see data/layout_record.h); include this one only where a file needs every table (the layout
// data file, the reset, the defaults), and otherwise the headers of the tables a file uses.
#include "data/bahnug_tab.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layout_record.h"
#include "data/melder_tab.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/sonst_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "data/zugspeicher_pos.h"
