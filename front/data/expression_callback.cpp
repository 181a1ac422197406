// The allocation routine of the character-expression evaluator, registered
// by its caller through ZRUGrefRegisterExpFns; null until then.
#include "fe_expr.h"

extern "C" {

UG_EXPR_ALLOC ZRUGecbExprCallBack = nullptr;

}
