// The run-time services of the programs' language, all of them.
#pragma once

#include "runtime/errors.h"
#include "runtime/file.h"
#include "runtime/keys.h"
#include "runtime/number.h"
#include "runtime/shell.h"
