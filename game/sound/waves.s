| The sound area at the heap's start, its two waves, and the four Paula channel records.
	at	0x47880
g_sound_area:
	.long	0
g_tone_wave:
	.long	0
g_noise_wave:
	.long	0
g_channel_state:
	.space	64
