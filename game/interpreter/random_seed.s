| The seed of RND: 0 at every boot, so a script that never runs RANDOMIZE draws the same numbers each
| time.
	at	0x47cfe
g_random_seed:
	.word	0
