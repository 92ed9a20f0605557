// Questions the per-track pipeline asks of the option record: which kind of
// work a pass has to do, and which of the two tags the field options touch.
// The answers depend on the options alone, never on the track.
#pragma once

#include "cmd/tool_options.h"

namespace tagwr {

// True when -uf was taken (both values, or its delete form).
bool givesUniqueId(const ToolOptions& options);

// True when any ID3v1 field option was given: -t -a -b -y -c -n -g.
bool givesV1Field(const ToolOptions& options);

// True when any option that changes an ID3v2-level value was given: the V2
// numbers and texts, -cl, -cf, -ls/-ly, -im/-ir, -rim, -rly, the podcast
// options, -uf (both values), -ad and -rt.
bool givesV2Field(const ToolOptions& options);

// True when any of -mlen -mbtr -mfrq -mchn was given.
bool showsMpegValues(const ToolOptions& options);

// True when the options ask for a change or a value output of the track:
// any field option, -import, -rm1, -rm2, -v1v2, -v2v1 or an MPEG value
// option. Without one a pass only shows the track (or renames it). The
// modifiers -rmape -kd -trim -tagtype -vn -trash -iac -out -folder -e never
// count as work by themselves.
bool hasUpdateWork(const ToolOptions& options);

}  // namespace tagwr
