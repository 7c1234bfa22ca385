// Linked with one layer's whole archive and only the layers below it: a call
// from that layer into a higher one leaves a symbol unresolved here.
int main()
{
    return 0;
}
