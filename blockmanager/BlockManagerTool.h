/*
 * Lists the tools by which EndJumpLine chooses the jump's kind.
 */
#pragma once

enum class BlockManagerTool { Pointer, BlockJump, LocalKeyJump, TouchKeyJump, GlobalKeyMode };
