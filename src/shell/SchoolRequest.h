#pragma once

// What the clerk asks of the school the window shows: another one, a new
// one, the example, one of the recent schools, or the same one read afresh
// (after an import changed its files).
enum class ESchoolRequest { Open, New, Example, Recent, Reopen };
