// Whether the test runs under Wine, which exports wine_get_version from its ntdll. Tests skip by
// name where Wine departs from documented Windows, quoting the documented behaviour.
#pragma once

bool runningUnderWine();
