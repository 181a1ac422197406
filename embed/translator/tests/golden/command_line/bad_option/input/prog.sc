/* Never translated: the option -x is refused. */
int main(void)
{
    return 0;
}
