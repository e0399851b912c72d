| The music volume envelope: fade-in, hold and fade-out counts and steps, the volume and tempo handed
| to the player, and where the current song starts.
	at	0x47d6c
g_music_active:
	.byte	0
g_music_tempo:
	.byte	0
	.space	2
g_music_volume:
	.word	0
g_music_target:
	.word	0
	.space	6
g_song_start:
	.long	0
g_music_fade_in:
	.word	0
g_music_fade_out:
	.word	0
g_music_hold:
	.word	0
g_music_fade_in_step:
	.word	0
g_music_fade_out_step:
	.word	0
