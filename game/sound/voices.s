| The four effect voices, voice n for Paula channel n.
	at	0x48788
g_voices:
	.space	64
