# include "<files>/eqdef.h"
/* A program without embedded statements: the translator copies it through
   after its include line, EXEC SQL in this comment included. */
#include <stdio.h>

static const char *greeting = "EXEC SQL COMMIT; is only text {here}: (x)";

int main(void)
{
	char quote = '"';

	printf("%s %c\n", greeting, quote);
	return 0;
}
