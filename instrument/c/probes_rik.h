// Annotated-structure items that the probe inserter places while it walks a
// function: in the coverage description selected last by UseFileFdc, and
// only when the annotated structure is written (no -NOCVI).
#pragma once

#include "instrument/c/rik.h"

#include <cstdint>
#include <vector>

struct CNode;
struct SrcPos;
struct SwitchRecord;

// Items are written in this run.
bool rik_wanted();
// An item over start..end of the current description; no end: no extent.
void rik_item(RikItem item, int32_t order, const SrcPos& start, const SrcPos* end);
// A branch item (kind 3) over start..end; kind 4 marks the start only.
void rik_branch_item(int kind, uint32_t id, int sum, int32_t order, const SrcPos& start, const SrcPos& end);
// A popup over a keyword of `columns` characters.
void rik_popup_on(std::vector<RikPopupElt> popup, int32_t order, const SrcPos& keyword, int columns);
// The function item and the reference to its name.
void rik_function_items(CNode* fd);
// The branch item of a function's entry, over its name.
void rik_entry_item(const CNode* fd, uint32_t id, int32_t order);
// The popup of the logical blocks of a loop from block b on (two for do, three else).
void rik_loop_popup(const CNode* loop, uint32_t b, int32_t order);
// A popup of one element linked to a branch, over a keyword.
void rik_popup_branch(const char* text, uint32_t id, int sum, int32_t order, const SrcPos& keyword, int columns);
// Shortcut items carrying a block at the returns and terminating calls of a body.
void rik_return_shortcuts(const CNode* body, long block);
// Shortcut items carrying a block at the jumps that leave a loop (breaks and
// continues) or a switch (breaks) without entering nested ones.
void rik_jump_shortcuts(const CNode* body, long block, bool loop);
// A decision item over a statement: its blocks and the block that follows (-1 none).
void rik_decision(const CNode* statement, const std::vector<uint32_t>& blocks, long following, int32_t key);
// The block numbers of a switch's cases that have one.
std::vector<uint32_t> rik_case_blocks(const SwitchRecord& record);

// Decisions waiting for the sequence block that follows them.
void rik_pending_add(const CNode* statement, int32_t key, long block, std::vector<uint32_t> case_blocks,
                     bool is_switch);
// Resolves every waiting decision with a sequence block; the list is emptied.
void rik_pending_resolve(long block);
// Drops the waiting decisions that start strictly inside a statement.
void rik_pending_drop_inside(const CNode* statement);
void rik_pending_clear();
